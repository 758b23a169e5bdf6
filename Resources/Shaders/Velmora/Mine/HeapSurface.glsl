// The surface of the mine's heaps: warm gold lit by the main light. Where no coin instances are drawn over it
// ("_CoinCoverage" 0) it shows a pattern of coin rims laid in the grid, so distant heaps still read as coins; where
// instances cover it, it stays a darker gold under them.
#pragma queue Geometry
#pragma property _BaseColor Color 0.86 0.62 0.2 1
#pragma property _CoinCoverage Float 0
#pragma property _CoinPitch Float 0.2

#pragma vertex
out vec3 vWorldPosition;
out vec3 vNormal;

void main() {
    vec4 world = ObjectToWorld() * vec4(_VertexPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = ObjectToWorldNormal(_VertexNormal);
    gl_Position = _WorldToClip * world;
}

#pragma fragment
uniform vec4 _BaseColor;
uniform float _CoinCoverage;
uniform float _CoinPitch;
in vec3 vWorldPosition;
in vec3 vNormal;
layout(location = 0) out vec4 outColor;

void main() {
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    float depth = ViewDepth(vWorldPosition);
    vec3 albedo = _BaseColor.rgb;
    if (_CoinCoverage > 0.5) {
        albedo *= 0.72;
    } else {
        // A ring at each cell centre, fading with distance so it never shimmers.
        vec2 cell = vWorldPosition.xz / _CoinPitch;
        float rim = abs(length(fract(cell) - 0.5) - 0.36);
        float fade = clamp(1.0 - depth / 40.0, 0.0, 1.0);
        albedo *= mix(1.0, 0.7 + 0.3 * smoothstep(0.0, 0.06, rim), fade);
    }
    vec3 color = _AmbientColor.rgb * albedo;
    if (_MainLightDirection.w > 0.5) {
        float facing = max(dot(normal, _MainLightDirection.xyz), 0.0);
        float shadow = MainLightShadow(vWorldPosition, normal, depth);
        color += _MainLightColor.rgb * shadow * facing * albedo;
    }
    color += AdditionalLightsDiffuse(vWorldPosition, normal) * albedo;
    outColor = vec4(ApplyFog(color, depth), 1.0);
}
