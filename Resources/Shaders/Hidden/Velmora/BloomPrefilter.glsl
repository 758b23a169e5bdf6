// Bright parts of "_MainTex" at half size: a soft threshold (x: threshold, y: knee) over four bilinear taps.
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

#pragma vertex
#include "Include/FullScreenTriangle.glsli"

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Threshold;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

void main() {
    vec4 offset = _MainTex_TexelSize.xyxy * vec4(-1.0, -1.0, 1.0, 1.0);
    vec3 color = 0.25 * (texture(_MainTex, vUV + offset.xy).rgb + texture(_MainTex, vUV + offset.zy).rgb +
                         texture(_MainTex, vUV + offset.xw).rgb + texture(_MainTex, vUV + offset.zw).rgb);
    float brightness = max(color.r, max(color.g, color.b));
    float knee = max(_Threshold.y, 1e-4);
    float soft = clamp(brightness - _Threshold.x + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    float contribution = max(soft, brightness - _Threshold.x) / max(brightness, 1e-4);
    outColor = vec4(color * contribution, 1.0);
}
