#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {

/// Light kinds; the numbers are stable.
enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };

/// Shadow kinds; only the main directional light casts shadows (from the shadow map with cascades).
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

/// A light at its object's position, shining along its forward axis (directional and spot lights).
/// The brightest enabled directional light is the main light; up to eight point and spot lights nearest to each
/// camera add to it.
class Light : public Component {
public:
    LightType Type() const { return _type; }
    void SetType(LightType type) { _type = type; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity < 0.0f ? 0.0f : intensity; }
    /// Reach of point and spot lights in metres.
    float Range() const { return _range; }
    void SetRange(float metres) { _range = metres < 0.0f ? 0.0f : metres; }
    /// Full cone angle of spot lights in degrees (1..179).
    float SpotAngle() const { return _spotAngle; }
    void SetSpotAngle(float degrees);
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows shadows) { _shadows = shadows; }
    /// How dark shadows are, 0..1.
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength);

    /// Enabled lights of active objects, in enabling order.
    static std::vector<Light*> AllLights();

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type = LightType::Point;
    Color _color = Color::White;
    float _intensity = 1.0f;
    float _range = 10.0f;
    float _spotAngle = 30.0f;
    LightShadows _shadows = LightShadows::None;
    float _shadowStrength = 1.0f;
};

} // namespace engine
