#include "engine/render/gl/GlslPreamble.h"

namespace engine {
namespace {

constexpr const char* SharedBlocks = R"(
layout(std140, binding = 0) uniform VelmoraCamera {
    mat4 _WorldToView;
    mat4 _ViewToClip;
    mat4 _WorldToClip;
    mat4 _ClipToWorld;
    vec4 _CameraPosition;
    vec4 _CameraForward;
    vec4 _CameraRight;
    vec4 _CameraUp;
    vec4 _ScreenParams;
    vec4 _Time;
    vec4 _ClipPlanes;
};
layout(std140, binding = 1) uniform VelmoraLighting {
    vec4 _AmbientColor;
    vec4 _MainLightDirection;
    vec4 _MainLightColor;
    vec4 _ShadowParams;
    vec4 _CascadeSplits;
    vec4 _CascadeTexelSizes;
    mat4 _ShadowMatrices[4];
    vec4 _FogColor;
    vec4 _FogParams;
    vec4 _AdditionalLightCount;
    vec4 _AdditionalLightPosition[8];
    vec4 _AdditionalLightColor[8];
    vec4 _AdditionalLightSpot[8];
};

float ViewDepth(vec3 worldPosition) { return dot(worldPosition - _CameraPosition.xyz, _CameraForward.xyz); }

vec3 ApplyFog(vec3 color, float depth) {
    int mode = int(_FogParams.x + 0.5);
    if (mode == 0) {
        return color;
    }
    float distance = max(depth, 0.0);
    float visible = 1.0;
    if (mode == 1) {
        visible = clamp((_FogParams.w - distance) / max(_FogParams.w - _FogParams.z, 1e-4), 0.0, 1.0);
    } else if (mode == 2) {
        visible = exp(-_FogParams.y * distance);
    } else {
        float d = _FogParams.y * distance;
        visible = exp(-d * d);
    }
    return mix(_FogColor.rgb, color, visible);
}

// Diffuse light of the point and spot lights, with a smooth fall-off to zero at each light's range.
vec3 AdditionalLightsDiffuse(vec3 worldPosition, vec3 normal) {
    vec3 light = vec3(0.0);
    int count = int(_AdditionalLightCount.x + 0.5);
    for (int i = 0; i < count; ++i) {
        vec3 offset = _AdditionalLightPosition[i].xyz - worldPosition;
        float distanceSquared = max(dot(offset, offset), 1e-6);
        vec3 direction = offset * inversesqrt(distanceSquared);
        float range = _AdditionalLightPosition[i].w;
        float fade = clamp(1.0 - distanceSquared / (range * range), 0.0, 1.0);
        float attenuation = fade * fade / (1.0 + distanceSquared);
        float cosine = _AdditionalLightSpot[i].w;
        if (cosine > -1.5) {
            float along = dot(-direction, _AdditionalLightSpot[i].xyz);
            attenuation *= smoothstep(cosine, mix(cosine, 1.0, 0.2), along);
        }
        light += _AdditionalLightColor[i].rgb * attenuation * max(dot(normal, direction), 0.0);
    }
    return light;
}
)";

constexpr const char* VertexHelpers = R"(
layout(std430, binding = 0) readonly buffer VelmoraInstanceMatrices { mat4 _InstanceMatrices[]; };
layout(std430, binding = 1) readonly buffer VelmoraInstanceColors { vec4 _InstanceColors[]; };
uniform int _HasInstanceColors;
layout(location = 0) in vec3 _VertexPosition;
layout(location = 1) in vec3 _VertexNormal;
layout(location = 2) in vec2 _VertexUV;
layout(location = 3) in vec4 _VertexColor;

mat4 ObjectToWorld() { return _InstanceMatrices[gl_InstanceID]; }
vec4 InstanceColor() { return _HasInstanceColors != 0 ? _InstanceColors[gl_InstanceID] : vec4(1.0); }
// Normals carried by the inverse transpose, which for rotation-and-scale matrices is M divided by the squared
// scale of each axis.
vec3 ObjectToWorldNormal(vec3 normal) {
    mat3 m = mat3(ObjectToWorld());
    vec3 squaredScale = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    return normalize(m * (normal / max(squaredScale, vec3(1e-12))));
}
)";

constexpr const char* FragmentHelpers = R"(
layout(binding = 15) uniform sampler2DShadow _ShadowMap;
uniform int _ReceiveShadows;

// 1 where the main light reaches the point, down to 1 - shadow strength in full shadow; 3 x 3 filtered.
float MainLightShadow(vec3 worldPosition, vec3 normal, float depth) {
    if (_ShadowParams.z < 0.5 || _ReceiveShadows == 0) {
        return 1.0;
    }
    int count = int(_ShadowParams.y + 0.5);
    int cascade = count;
    for (int i = 0; i < count; ++i) {
        if (depth < _CascadeSplits[i]) {
            cascade = i;
            break;
        }
    }
    if (cascade >= count) {
        return 1.0;
    }
    float facing = clamp(dot(normal, _MainLightDirection.xyz), 0.0, 1.0);
    vec3 offsetPosition = worldPosition + normal * (_CascadeTexelSizes[cascade] * 1.5 * (1.0 - facing * 0.5));
    vec4 coords = _ShadowMatrices[cascade] * vec4(offsetPosition, 1.0);
    float reference = coords.z - 0.0008;
    float texel = _ShadowParams.w;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            lit += texture(_ShadowMap, vec3(coords.xy + vec2(x, y) * texel, reference));
        }
    }
    lit /= 9.0;
    float last = _CascadeSplits[count - 1];
    float fade = clamp((depth - last * 0.9) / (last * 0.1), 0.0, 1.0);
    return mix(mix(1.0, lit, _ShadowParams.x), 1.0, fade);
}
)";

} // namespace

std::string GlslPreamble(GlslStage stage, const std::vector<std::string>& keywords) {
    std::string text = "#version 450 core\n";
    for (const std::string& keyword : keywords) {
        text += "#define " + keyword + " 1\n";
    }
    switch (stage) {
    case GlslStage::Vertex:
        text += "#define VELMORA_VERTEX 1\n";
        text += SharedBlocks;
        text += VertexHelpers;
        break;
    case GlslStage::Fragment:
        text += "#define VELMORA_FRAGMENT 1\n";
        text += SharedBlocks;
        text += FragmentHelpers;
        break;
    case GlslStage::Compute:
        text += "#define VELMORA_COMPUTE 1\n";
        break;
    }
    return text;
}

} // namespace engine
