// Culls the mine's coin candidates: one thread per candidate appends it to the close or the distant list when its
// box lies within the six frustum planes (inward normals, (normal, distance)), it is in front of the eye and at
// least 2 pixels across; from "_ClosePixels" on it is close. The same tests as the processor's culling.
#pragma kernel CullCoins 64

struct MineInstance {
    vec4 positionScale;
    vec4 rotation;
};
layout(std430) readonly buffer _Source { MineInstance sourceCoins[]; };
layout(std430) buffer _Near { MineInstance nearCoins[]; };
layout(std430) buffer _NearCounter { uint nearCount; };
layout(std430) buffer _Far { MineInstance farCoins[]; };
layout(std430) buffer _FarCounter { uint farCount; };
uniform vec4 _Planes[6];
uniform vec4 _Eye;
uniform vec4 _Forward;
uniform float _Projection;
uniform float _ClosePixels;
uniform int _Count;

void CullCoins() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= uint(_Count)) {
        return;
    }
    MineInstance coin = sourceCoins[i];
    vec3 position = coin.positionScale.xyz;
    float scale = coin.positionScale.w;
    float depth = dot(position - _Eye.xyz, _Forward.xyz);
    if (depth <= 0.0) {
        return;
    }
    float size = _Projection * scale / max(depth, 0.1);
    if (size < 2.0) {
        return;
    }
    vec3 extents = vec3(scale * 0.5);
    for (int p = 0; p < 6; ++p) {
        vec3 normal = _Planes[p].xyz;
        if (dot(normal, position) + _Planes[p].w + dot(extents, abs(normal)) < 0.0) {
            return;
        }
    }
    if (size >= _ClosePixels) {
        nearCoins[atomicAdd(nearCount, 1u)] = coin;
    } else {
        farCoins[atomicAdd(farCount, 1u)] = coin;
    }
}
