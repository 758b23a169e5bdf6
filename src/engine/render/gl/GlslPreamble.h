#pragma once

// Engine-internal: the GLSL every program starts with.

#include <string>
#include <vector>

namespace engine {

enum class GlslStage { Vertex, Fragment, Compute };

/// "#version 450 core", the keyword defines, the stage define (VELMORA_VERTEX, VELMORA_FRAGMENT or
/// VELMORA_COMPUTE) and, for graphics stages, the engine's blocks and helpers:
///  - VelmoraCamera (binding 0): _WorldToView, _ViewToClip, _WorldToClip, _ClipToWorld, _CameraPosition,
///    _CameraForward, _CameraRight, _CameraUp, _ScreenParams (width, height, 1/width, 1/height),
///    _Time (time, delta time, unscaled time, frame), _ClipPlanes (near, far);
///  - VelmoraLighting (binding 1): ambient, main light, cascaded shadows, fog and eight additional lights;
///  - vertex inputs _VertexPosition, _VertexNormal, _VertexUV, _VertexColor and the instance helpers
///    ObjectToWorld(), InstanceColor(), ObjectToWorldNormal(n);
///  - ViewDepth(world), ApplyFog(colour, depth), MainLightShadow(world, normal, depth) (fragment stage),
///    AdditionalLightsDiffuse(world, normal).
std::string GlslPreamble(GlslStage stage, const std::vector<std::string>& keywords);

} // namespace engine
