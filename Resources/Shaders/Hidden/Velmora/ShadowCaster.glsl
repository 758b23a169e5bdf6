// Depth of shadow casters as the main light sees them; both faces cast.
#pragma cull Off

#pragma vertex
void main() { gl_Position = _WorldToClip * (ObjectToWorld() * vec4(_VertexPosition, 1.0)); }

#pragma fragment
void main() {}
