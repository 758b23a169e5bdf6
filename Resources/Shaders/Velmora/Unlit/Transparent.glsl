// Alpha-blended flat colour for glows, particles, lines and trails: base colour times base map, vertex colour and
// instance colour. Both faces draw; depth is tested but not written. "_DstBlend" 1 makes it additive.
#pragma queue Transparent
#pragma blend [_SrcBlend] [_DstBlend]
#pragma zwrite [_ZWrite]
#pragma cull [_Cull]
#pragma property _BaseColor Color 1 1 1 1
#pragma property _BaseMap Texture white
#pragma property _SrcBlend Float 5
#pragma property _DstBlend Float 10
#pragma property _ZWrite Float 0
#pragma property _Cull Float 0

#pragma vertex
out vec2 vUV;
out vec4 vColor;
out vec3 vWorldPosition;

void main() {
    vec4 world = ObjectToWorld() * vec4(_VertexPosition, 1.0);
    vWorldPosition = world.xyz;
    vUV = _VertexUV;
    vColor = _VertexColor * InstanceColor();
    gl_Position = _WorldToClip * world;
}

#pragma fragment
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorldPosition;
layout(location = 0) out vec4 outColor;

void main() {
    vec4 color = _BaseColor * texture(_BaseMap, vUV) * vColor;
    outColor = vec4(ApplyFog(color.rgb, ViewDepth(vWorldPosition)), color.a);
}
