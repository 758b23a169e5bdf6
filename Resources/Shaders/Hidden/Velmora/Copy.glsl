// Copies "_MainTex" into the pass.
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

#pragma vertex
#include "Include/FullScreenTriangle.glsli"

#pragma fragment
uniform sampler2D _MainTex;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

void main() { outColor = texture(_MainTex, vUV); }
