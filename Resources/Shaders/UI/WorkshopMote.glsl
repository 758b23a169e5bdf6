// Soft glowing motes for dust in lamplight: each particle quad draws a round spot that fades from its centre to its
// rim, tinted by the particle colour and added to what lies behind it. Both faces draw; depth is tested, not written.
#pragma queue Transparent
#pragma blend One One
#pragma zwrite Off
#pragma cull Off
#pragma property _BaseColor Color 1 1 1 1

#pragma vertex
#include "Include/TintedQuad.glsli"

#pragma fragment
uniform vec4 _BaseColor;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 outColor;

void main() {
    float radius = length(vUV * 2.0 - 1.0);
    float glow = smoothstep(1.0, 0.0, radius);
    glow *= glow;
    vec4 color = _BaseColor * vColor;
    float strength = glow * color.a;
    outColor = vec4(color.rgb * strength, strength);
}
