// Half-size copy of "_MainTex" through four bilinear taps (sixteen texels).
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

#pragma vertex
#include "Include/FullScreenTriangle.glsli"

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

void main() {
    vec4 offset = _MainTex_TexelSize.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
    outColor = 0.25 * (texture(_MainTex, vUV + offset.xy) + texture(_MainTex, vUV + offset.zy) +
                       texture(_MainTex, vUV + offset.xw) + texture(_MainTex, vUV + offset.zw));
}
