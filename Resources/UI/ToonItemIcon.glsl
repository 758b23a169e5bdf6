// Cartoon filter for item pictures, run once per picture into a target of its size: colours posterised to a few
// flat bands, and an ink rim one texel wide around the opaque shape.
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

#pragma vertex
#include "Include/FullScreenTriangle.glsli"

#pragma fragment
uniform sampler2D _MainTex;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

const float Bands = 6.0;
const vec3 Ink = vec3(0.043, 0.043, 0.033);

void main() {
    vec4 color = texture(_MainTex, vUV);
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    float neighbours = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            neighbours = max(neighbours, texture(_MainTex, vUV + vec2(x, y) * texel).a);
        }
    }
    vec3 banded = floor(color.rgb * Bands + 0.5) / Bands;
    if (color.a < 0.5 && neighbours >= 0.5) {
        outColor = vec4(Ink, 1.0);
    } else {
        outColor = vec4(banded, color.a);
    }
}
