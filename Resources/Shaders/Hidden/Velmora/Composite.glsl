// The camera's final image: scene colour times ambient occlusion, plus bloom, then exposure, colour filter,
// contrast, saturation and vignette, brought into range with its hue kept; written over the camera's rectangle of
// its target.
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

#pragma vertex
#include "Include/FullScreenTriangle.glsli"

#pragma fragment
uniform sampler2D _MainTex;
uniform sampler2D _OcclusionTex;
uniform sampler2D _BloomTex;
// Intensity.
uniform vec4 _BloomParams;
uniform vec4 _BloomTint;
// Exposure multiplier, contrast factor, saturation factor.
uniform vec4 _GradingParams;
uniform vec4 _ColorFilter;
uniform vec4 _VignetteColor;
// Centre x, centre y, intensity, smoothness.
uniform vec4 _VignetteParams;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

void main() {
    vec4 scene = texture(_MainTex, vUV);
    vec3 color = scene.rgb * texture(_OcclusionTex, vUV).r;
    color += texture(_BloomTex, vUV).rgb * _BloomTint.rgb * _BloomParams.x;
    color *= _GradingParams.x * _ColorFilter.rgb;
    color = (color - 0.5) * _GradingParams.y + 0.5;
    float luma = dot(color, vec3(0.2126, 0.7152, 0.0722));
    color = mix(vec3(luma), color, _GradingParams.z);
    vec2 d = vUV - _VignetteParams.xy;
    float open = pow(clamp(1.0 - dot(d, d) * _VignetteParams.z * 2.0, 0.0, 1.0), _VignetteParams.w * 4.0 + 0.5);
    color = mix(_VignetteColor.rgb, color, open);
    // Past full brightness the colour is scaled down as a whole: clipping each channel on its own would turn a gold
    // highlight (red and green both over 1) into a flat lime.
    color = max(color, vec3(0.0));
    color /= max(1.0, max(color.r, max(color.g, color.b)));
    outColor = vec4(color, scene.a);
}
