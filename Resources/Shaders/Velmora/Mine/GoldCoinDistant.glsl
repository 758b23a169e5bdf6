// The mine's distant coins: flat-lit gold, read from "_MineInstances" with "_UseMineInstances" 1 or placed by the
// instanced matrices with 0, as the close coins.
#pragma queue Geometry
#pragma property _BaseColor Color 0.95 0.7 0.22 1
#pragma property _UseMineInstances Float 1

#pragma vertex
struct MineInstance {
    vec4 positionScale;
    vec4 rotation;
};
layout(std430) readonly buffer _MineInstances { MineInstance mineInstances[]; };
uniform float _UseMineInstances;
out vec3 vWorldPosition;
out vec3 vNormal;

vec3 Rotate(vec4 q, vec3 v) {
    return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v);
}

void main() {
    vec3 world;
    if (_UseMineInstances > 0.5) {
        MineInstance coin = mineInstances[gl_InstanceID];
        world = coin.positionScale.xyz + Rotate(coin.rotation, _VertexPosition * coin.positionScale.w);
        vNormal = Rotate(coin.rotation, _VertexNormal);
    } else {
        world = (ObjectToWorld() * vec4(_VertexPosition, 1.0)).xyz;
        vNormal = ObjectToWorldNormal(_VertexNormal);
    }
    vWorldPosition = world;
    gl_Position = _WorldToClip * vec4(world, 1.0);
}

#pragma fragment
uniform vec4 _BaseColor;
in vec3 vWorldPosition;
in vec3 vNormal;
layout(location = 0) out vec4 outColor;

void main() {
    vec3 normal = normalize(vNormal);
    float depth = ViewDepth(vWorldPosition);
    float facing = _MainLightDirection.w > 0.5 ? abs(dot(normal, _MainLightDirection.xyz)) : 0.0;
    vec3 color = _BaseColor.rgb * (_AmbientColor.rgb + _MainLightColor.rgb * facing);
    outColor = vec4(ApplyFog(color, depth), 1.0);
}
