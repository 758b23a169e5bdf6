// Soft additive glow for the singularity's billboards: each quad fades from its centre to nothing at its rim, in
// the particle's colour and alpha times "_Intensity" (above 1 it feeds bloom). Depth is tested, never written.
#pragma queue Transparent
#pragma blend SrcAlpha One
#pragma zwrite Off
#pragma cull Off
#pragma property _Intensity Float 1.6

#pragma vertex
#include "Include/TintedQuad.glsli"

#pragma fragment
uniform float _Intensity;
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 outColor;

void main() {
    float rim = length(vUV * 2.0 - 1.0);
    float glow = 1.0 - smoothstep(0.0, 1.0, rim);
    glow *= glow;
    outColor = vec4(vColor.rgb * _Intensity, vColor.a * glow);
}
