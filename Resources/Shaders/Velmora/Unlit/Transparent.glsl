// Alpha-blended flat colour for glows, particles, lines and trails: base colour times base map, vertex colour and
// instance colour. Both faces draw; depth is tested but not written. "_DstBlend" 1 makes it additive.
#pragma queue Transparent
#pragma blend [_SrcBlend] [_DstBlend]
#pragma zwrite [_ZWrite]
#pragma cull [_Cull]
#pragma property _BaseColor Color 1 1 1 1
#pragma property _BaseMap Texture white
#pragma property _SrcBlend Float 5
#pragma property _DstBlend Float 10
#pragma property _ZWrite Float 0
#pragma property _Cull Float 0

#include "Include/UnlitColor.glsli"
