// Copies "_MainTex" into the pass.
#pragma ztest Always
#pragma zwrite Off
#pragma cull Off

#pragma vertex
out vec2 vUV;

// One triangle that covers the whole viewport.
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}

#pragma fragment
uniform sampler2D _MainTex;
in vec2 vUV;
layout(location = 0) out vec4 outColor;

void main() { outColor = texture(_MainTex, vUV); }
