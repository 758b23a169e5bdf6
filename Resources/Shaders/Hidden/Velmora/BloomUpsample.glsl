// One step up the bloom chain: the wider glow "_MainTex" (tent-filtered) mixed into this level "_HighTex" by
// "_Scatter".
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

#pragma vertex
#include "Include/FullScreenTriangle.glsli"

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _HighTex;
uniform float _Scatter;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

void main() {
    vec4 d = _MainTex_TexelSize.xyxy * vec4(1.0, 1.0, -1.0, 0.0);
    vec3 wide = texture(_MainTex, vUV - d.xy).rgb + texture(_MainTex, vUV - d.wy).rgb * 2.0 +
                texture(_MainTex, vUV - d.zy).rgb + texture(_MainTex, vUV + d.zw).rgb * 2.0 +
                texture(_MainTex, vUV).rgb * 4.0 + texture(_MainTex, vUV + d.xw).rgb * 2.0 +
                texture(_MainTex, vUV + d.zy).rgb + texture(_MainTex, vUV + d.wy).rgb * 2.0 +
                texture(_MainTex, vUV + d.xy).rgb;
    vec3 high = texture(_HighTex, vUV).rgb;
    outColor = vec4(mix(high, wide / 16.0, _Scatter), 1.0);
}
