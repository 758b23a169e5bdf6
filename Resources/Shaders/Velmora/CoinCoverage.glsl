// The coverage carpet of the heightfield's coins: flat coin discs lifted onto the current surface by the corner
// heights in "_CoinHeightfield" (R: height, G: coin coverage; one point-filtered texel per grid corner, so the
// shader interpolates itself), lit by the main light. Discs fade out where the coverage falls off.
#pragma queue Geometry
#pragma property _BaseColor Color 1 0.76 0.26 1
#pragma property _CoinHeightfield Texture black
#pragma property _PileGrid Vector 32 32 1 0
#pragma property _UseHeightfield Float 0

#pragma vertex
uniform sampler2D _CoinHeightfield;
uniform vec4 _PileGrid;
uniform float _UseHeightfield;
out vec3 vWorldPosition;
out vec3 vNormal;
out float vCoverage;

// Height and coverage at a point given in corner units, bilinear between the four corners around it.
vec2 SampleCorners(vec2 corner) {
    vec2 c = clamp(corner, vec2(0.0), _PileGrid.xy);
    ivec2 low = ivec2(min(floor(c), _PileGrid.xy - 1.0));
    vec2 f = c - vec2(low);
    vec2 a = texelFetch(_CoinHeightfield, low, 0).rg;
    vec2 b = texelFetch(_CoinHeightfield, low + ivec2(1, 0), 0).rg;
    vec2 d = texelFetch(_CoinHeightfield, low + ivec2(0, 1), 0).rg;
    vec2 e = texelFetch(_CoinHeightfield, low + ivec2(1, 1), 0).rg;
    return mix(mix(a, b, f.x), mix(d, e, f.x), f.y);
}

void main() {
    vec3 local = _VertexPosition;
    vec3 normal = _VertexNormal;
    vCoverage = 1.0;
    if (_UseHeightfield > 0.5) {
        float cell = _PileGrid.z;
        vec2 corner = (local.xz + _PileGrid.xy * cell * 0.5) / cell;
        vec2 here = SampleCorners(corner);
        float slopeX = SampleCorners(corner + vec2(0.5, 0.0)).x - SampleCorners(corner - vec2(0.5, 0.0)).x;
        float slopeZ = SampleCorners(corner + vec2(0.0, 0.5)).x - SampleCorners(corner - vec2(0.0, 0.5)).x;
        local.y += here.x;
        vCoverage = here.y;
        normal = normalize(vec3(-slopeX / cell, 1.0, -slopeZ / cell) + normal - vec3(0.0, 1.0, 0.0));
    }
    vec4 world = ObjectToWorld() * vec4(local, 1.0);
    vWorldPosition = world.xyz;
    vNormal = ObjectToWorldNormal(normal);
    gl_Position = _WorldToClip * world;
}

#pragma fragment
uniform vec4 _BaseColor;
in vec3 vWorldPosition;
in vec3 vNormal;
in float vCoverage;
layout(location = 0) out vec4 outColor;

void main() {
    if (vCoverage < 0.5) {
        discard;
    }
    vec3 normal = normalize(vNormal);
    float depth = ViewDepth(vWorldPosition);
    vec3 color = _AmbientColor.rgb * _BaseColor.rgb;
    if (_MainLightDirection.w > 0.5) {
        float facing = max(dot(normal, _MainLightDirection.xyz), 0.0);
        float shadow = MainLightShadow(vWorldPosition, normal, depth);
        color += _MainLightColor.rgb * shadow * facing * _BaseColor.rgb;
    }
    color += AdditionalLightsDiffuse(vWorldPosition, normal) * _BaseColor.rgb;
    outColor = vec4(ApplyFog(color, depth), 1.0);
}
