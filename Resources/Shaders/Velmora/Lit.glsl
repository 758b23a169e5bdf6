// Lit surfaces: base colour and map, metallic and smoothness, optional emission (keyword _EMISSION), the main
// light with its cascaded shadows, up to eight point and spot lights, ambient light and fog. With _ALPHATEST_ON,
// fragments whose alpha is below _Cutoff are cut away (lettering sampling a glyph atlas's coverage).
#pragma queue Geometry
#pragma blend [_SrcBlend] [_DstBlend]
#pragma zwrite [_ZWrite]
#pragma cull [_Cull]
#pragma keywords _EMISSION _ALPHATEST_ON
#pragma property _BaseColor Color 1 1 1 1
#pragma property _BaseMap Texture white
#pragma property _BaseMap_ST Vector 1 1 0 0
#pragma property _Metallic Float 0
#pragma property _Smoothness Float 0.5
#pragma property _EmissionColor Color 0 0 0 1
#pragma property _Cutoff Float 0.5
#pragma property _SrcBlend Float 1
#pragma property _DstBlend Float 0
#pragma property _ZWrite Float 1
#pragma property _Cull Float 2

#pragma vertex
uniform vec4 _BaseMap_ST;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;

void main() {
    vec4 world = ObjectToWorld() * vec4(_VertexPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = ObjectToWorldNormal(_VertexNormal);
    vUV = _VertexUV * _BaseMap_ST.xy + _BaseMap_ST.zw;
    vColor = _VertexColor * InstanceColor();
    gl_Position = _WorldToClip * world;
}

#pragma fragment
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform float _Metallic;
uniform float _Smoothness;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 outColor;

void main() {
    vec4 albedo = _BaseColor * texture(_BaseMap, vUV) * vColor;
#ifdef _ALPHATEST_ON
    if (albedo.a < _Cutoff) {
        discard;
    }
#endif
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    float depth = ViewDepth(vWorldPosition);
    vec3 toCamera = normalize(_CameraPosition.xyz - vWorldPosition);
    float metallic = clamp(_Metallic, 0.0, 1.0);
    float smoothness = clamp(_Smoothness, 0.0, 1.0);
    vec3 diffuse = albedo.rgb * (1.0 - metallic);
    vec3 specular = mix(vec3(0.04), albedo.rgb, metallic);
    float shininess = exp2(10.0 * smoothness + 1.0);

    vec3 color = _AmbientColor.rgb * (diffuse + specular * smoothness * 0.5);
    if (_MainLightDirection.w > 0.5) {
        vec3 towardsLight = _MainLightDirection.xyz;
        float facing = max(dot(normal, towardsLight), 0.0);
        float shadow = MainLightShadow(vWorldPosition, normal, depth);
        vec3 halfway = normalize(towardsLight + toCamera);
        float highlight = pow(max(dot(normal, halfway), 0.0), shininess) * (shininess + 8.0) / 25.1327;
        color += _MainLightColor.rgb * shadow * facing * (diffuse + specular * highlight);
    }
    color += AdditionalLightsDiffuse(vWorldPosition, normal) * diffuse;
#ifdef _EMISSION
    color += _EmissionColor.rgb;
#endif
    outColor = vec4(ApplyFog(color, depth), albedo.a);
}
