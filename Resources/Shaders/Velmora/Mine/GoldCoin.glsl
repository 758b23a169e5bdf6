// The mine's coins: polished gold with a highlight from the main light, or, with the keyword _DISTANT, flat-lit
// gold for coins a few pixels across. With "_UseMineInstances" 1 each instance is read from the "_MineInstances"
// buffer (position and scale, then the rotation quaternion x, y, z, w) that the culling program filled; with 0 the
// instanced matrices of the processor's draws place it.
#pragma queue Geometry
#pragma keywords _DISTANT
#pragma property _BaseColor Color 1 0.74 0.22 1
#pragma property _UseMineInstances Float 1
#pragma property _Shininess Float 48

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
        vNormal = normalize(Rotate(coin.rotation, _VertexNormal));
    } else {
        world = (ObjectToWorld() * vec4(_VertexPosition, 1.0)).xyz;
        vNormal = ObjectToWorldNormal(_VertexNormal);
    }
    vWorldPosition = world;
    gl_Position = _WorldToClip * vec4(world, 1.0);
}

#pragma fragment
uniform vec4 _BaseColor;
uniform float _Shininess;
in vec3 vWorldPosition;
in vec3 vNormal;
layout(location = 0) out vec4 outColor;

void main() {
    vec3 normal = normalize(vNormal);
    float depth = ViewDepth(vWorldPosition);
    vec3 albedo = _BaseColor.rgb;
#ifdef _DISTANT
    float facing = _MainLightDirection.w > 0.5 ? abs(dot(normal, _MainLightDirection.xyz)) : 0.0;
    vec3 color = albedo * (_AmbientColor.rgb + _MainLightColor.rgb * facing);
#else
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    vec3 color = _AmbientColor.rgb * albedo;
    if (_MainLightDirection.w > 0.5) {
        vec3 towardsLight = _MainLightDirection.xyz;
        vec3 toCamera = normalize(_CameraPosition.xyz - vWorldPosition);
        float facing = max(dot(normal, towardsLight), 0.0);
        float shadow = MainLightShadow(vWorldPosition, normal, depth);
        float highlight = pow(max(dot(normal, normalize(towardsLight + toCamera)), 0.0), _Shininess);
        color += _MainLightColor.rgb * shadow * (facing * albedo + highlight * albedo * 0.6);
    }
    color += AdditionalLightsDiffuse(vWorldPosition, normal) * albedo;
#endif
    outColor = vec4(ApplyFog(color, depth), 1.0);
}
