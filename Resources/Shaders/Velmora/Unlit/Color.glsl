// Flat colour: base colour times base map, vertex colour and instance colour; no lighting, fog applied.
#pragma queue Geometry
#pragma blend [_SrcBlend] [_DstBlend]
#pragma zwrite [_ZWrite]
#pragma cull [_Cull]
#pragma property _BaseColor Color 1 1 1 1
#pragma property _BaseMap Texture white
#pragma property _SrcBlend Float 1
#pragma property _DstBlend Float 0
#pragma property _ZWrite Float 1
#pragma property _Cull Float 2

#include "Include/UnlitColor.glsli"
