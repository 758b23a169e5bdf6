// Flat colour times "_Intensity", which may push it above 1 so that bloom makes it glow (cameras with HDR keep
// such colours until post-processing).
#pragma queue Geometry
#pragma blend [_SrcBlend] [_DstBlend]
#pragma zwrite [_ZWrite]
#pragma cull [_Cull]
#pragma property _BaseColor Color 1 1 1 1
#pragma property _BaseMap Texture white
#pragma property _Intensity Float 1
#pragma property _SrcBlend Float 1
#pragma property _DstBlend Float 0
#pragma property _ZWrite Float 1
#pragma property _Cull Float 2

#pragma vertex
#include "Include/TintedQuad.glsli"

#pragma fragment
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform float _Intensity;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 outColor;

void main() {
    vec4 color = _BaseColor * texture(_BaseMap, vUV) * vColor;
    outColor = vec4(color.rgb * _Intensity, color.a);
}
