// The singularity's accretion disk on a unit quad: a ring from just outside the core to the quad's rim whose
// streaks swirl faster near the centre. "_FlowTime" moves the flow and "_Drive" (0..1, the tool's operating
// level) brightens it and tightens the swirl. Additive; depth is tested, never written; both faces draw.
#pragma queue Transparent
#pragma blend SrcAlpha One
#pragma zwrite Off
#pragma cull Off
#pragma property _FlowTime Float 0
#pragma property _Drive Float 0
#pragma property _Intensity Float 1.4

#pragma vertex
out vec2 vUV;

void main() {
    vUV = _VertexUV;
    gl_Position = _WorldToClip * (ObjectToWorld() * vec4(_VertexPosition, 1.0));
}

#pragma fragment
uniform float _FlowTime;
uniform float _Drive;
uniform float _Intensity;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

void main() {
    vec2 p = vUV * 2.0 - 1.0;
    float r = length(p);
    // Inside the core's shadow and past the rim nothing glows.
    float ring = smoothstep(0.3, 0.4, r) * (1.0 - smoothstep(0.78, 1.0, r));
    if (ring <= 0.0) {
        discard;
    }
    float angle = atan(p.y, p.x);
    float swirl = angle * 3.0 + _FlowTime * 2.2 / (r * r + 0.08) - r * (9.0 + 5.0 * _Drive);
    float streaks = 0.55 + 0.3 * sin(swirl) + 0.15 * sin(swirl * 2.7 + r * 17.0);
    float t = clamp((r - 0.35) / 0.6, 0.0, 1.0);
    vec3 inner = vec3(1.0, 0.86, 0.6);
    vec3 outer = vec3(0.46, 0.13, 1.0);
    vec3 color = mix(inner, outer, t);
    float strength = (0.45 + 0.55 * _Drive) * ring * streaks * (1.0 - 0.5 * t);
    outColor = vec4(color * _Intensity, clamp(strength, 0.0, 1.0));
}
