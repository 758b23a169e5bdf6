// Screen-space ambient occlusion from the depth buffer: how much of the hemisphere above each point is hidden
// by nearer geometry, as a factor 1 (open) .. 0 (closed) in red.
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

#pragma vertex
#include "Include/FullScreenTriangle.glsli"

#pragma fragment
uniform sampler2D _CameraDepthTexture;
// P[0][0], P[1][1], near, far of the camera's projection.
uniform vec4 _ProjectionParams2;
// Intensity, radius in metres.
uniform vec4 _OcclusionParams;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

vec3 ViewPosition(vec2 uv) {
    float ndcDepth = texture(_CameraDepthTexture, uv).r * 2.0 - 1.0;
    float n = _ProjectionParams2.z;
    float f = _ProjectionParams2.w;
    float z = 2.0 * f * n / ((f + n) - ndcDepth * (f - n));
    vec2 ndc = uv * 2.0 - 1.0;
    return vec3(ndc.x * z / _ProjectionParams2.x, ndc.y * z / _ProjectionParams2.y, z);
}

const vec3 Kernel[8] = vec3[8](vec3(0.54, 0.18, 0.40), vec3(-0.41, 0.33, 0.52), vec3(0.12, -0.60, 0.35),
                               vec3(-0.22, -0.27, 0.81), vec3(0.70, -0.35, 0.23), vec3(-0.65, -0.12, 0.30),
                               vec3(0.05, 0.48, 0.71), vec3(0.31, 0.02, 0.25));

void main() {
    if (texture(_CameraDepthTexture, vUV).r >= 1.0) {
        outColor = vec4(1.0);
        return;
    }
    vec3 p = ViewPosition(vUV);
    // View space looks along +z: the surface normal faces the camera, against dFdx x dFdy.
    vec3 normal = -normalize(cross(dFdx(p), dFdy(p)));
    float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
    mat2 spin = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    float radius = _OcclusionParams.y;
    float hidden = 0.0;
    for (int i = 0; i < 8; ++i) {
        vec3 s = Kernel[i];
        s.xy = spin * s.xy;
        if (dot(s, normal) < 0.0) {
            s = -s;
        }
        vec3 q = p + s * radius;
        if (q.z <= _ProjectionParams2.z) {
            continue;
        }
        vec2 uv = vec2(q.x * _ProjectionParams2.x, q.y * _ProjectionParams2.y) / q.z * 0.5 + 0.5;
        float scene = ViewPosition(clamp(uv, 0.0, 1.0)).z;
        float inRange = smoothstep(0.0, 1.0, radius / max(abs(p.z - scene), 1e-4));
        hidden += (scene < q.z - 0.02 ? 1.0 : 0.0) * inRange;
    }
    float open = clamp(1.0 - _OcclusionParams.x * hidden / 8.0, 0.0, 1.0);
    outColor = vec4(open, open, open, 1.0);
}
