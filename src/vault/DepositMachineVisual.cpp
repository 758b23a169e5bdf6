#include "vault/DepositMachineVisual.h"

#include "vault/DepositMachine.h"

#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace velmora {

namespace {

constexpr engine::Color BankingLamp{0.2f, 0.72f, 0.39f, 1.0f};
constexpr engine::Color GoldRushLamp{1.0f, 0.55f, 0.08f, 1.0f};
constexpr float IdleLampIntensity = 0.35f;
constexpr int Digits = 7;
constexpr int SegmentsPerDigit = 7;

} // namespace

void DepositMachineVisual::Configure(DepositMachine* owner, engine::GameObject* model,
                                     std::shared_ptr<const engine::AnimationClip> loop,
                                     std::vector<engine::Renderer*> digitSegments, std::shared_ptr<engine::Material> on,
                                     std::shared_ptr<engine::Material> off, engine::Renderer* lamp,
                                     engine::GameObject* coin, const CoinPath& path) {
    _machine = owner;
    _model = model;
    _depositLoop = std::move(loop);
    _segments.assign(digitSegments.begin(), digitSegments.end());
    _segmentOn = std::move(on);
    _segmentOff = std::move(off);
    _activityLamp = lamp;
    _gameCoinTemplate = coin;
    _path = {path.drop, path.tray, path.intake, path.throat, path.hidden};
    _displayedTotal = -1;
    SetCounter(0);
}

void DepositMachineVisual::ConfigureCoinTiming(float interval, float duration) {
    _coinInterval = std::max(0.0f, interval);
    _coinDuration = std::max(0.01f, duration);
}

void DepositMachineVisual::Bind(GameProgressManager* progress) {
    _progressChanged.Reset();
    _coinsTransferred.Reset();
    PoseModel(0.0f);
    _progress = progress;
    if (progress != nullptr) {
        _progressChanged = progress->ProgressChanged().Subscribe([this] { RefreshCounter(); });
    }
    if (DepositMachine* machine = _machine.Get(); machine != nullptr) {
        _coinsTransferred = machine->CoinsTransferred().Subscribe([this](int count) { LaunchCoin(count); });
    }
    RefreshCounter();
}

void DepositMachineVisual::RefreshCounter() {
    const GameProgressManager* progress = _progress.Get();
    SetCounter(progress != nullptr ? progress->TotalDepositedCoins() : 0);
}

void DepositMachineVisual::SetCounter(int total) {
    total = std::clamp(total, 0, GameProgressManager::TotalCoinGoal);
    if (total == _displayedTotal || _segments.size() != SegmentCount) {
        return;
    }
    const int shown = _displayedTotal;
    _displayedTotal = total;
    int divisor = 1000000;
    for (int digitIndex = 0; digitIndex < Digits; ++digitIndex, divisor /= 10) {
        const int digit = (total / divisor) % 10;
        // Banking changes the low digits; the others keep their materials.
        if (shown >= 0 && digit == (shown / divisor) % 10) {
            continue;
        }
        const std::string_view lit = DigitSegments[static_cast<std::size_t>(digit)];
        for (int segment = 0; segment < SegmentsPerDigit; ++segment) {
            engine::Renderer* renderer =
                _segments[static_cast<std::size_t>(digitIndex * SegmentsPerDigit + segment)].Get();
            if (renderer == nullptr) {
                continue;
            }
            const bool on = lit.find(static_cast<char>('A' + segment)) != std::string_view::npos;
            renderer->SetSharedMaterial(on ? _segmentOn : _segmentOff);
        }
    }
}

float DepositMachineVisual::Speed() const {
    const DepositMachine* machine = _machine.Get();
    return machine != nullptr ? machine->PresentationSpeedMultiplier() : 1.0f;
}

void DepositMachineVisual::Update() {
    AdvancePresentation(engine::Time::deltaTime());
}

void DepositMachineVisual::AdvancePresentation(float deltaTime) {
    if (deltaTime <= 0.0f || _model.Get() == nullptr) {
        return;
    }
    _sinceCoin += deltaTime;
    const DepositMachine* machine = _machine.Get();
    const bool goldRush = machine != nullptr && machine->GoldRushWorking();
    const bool active = machine != nullptr && (machine->IsDepositing() || goldRush);
    const float speed = Speed();
    if (active) {
        _phase += speed * deltaTime;
        if (_depositLoop != nullptr && _depositLoop->Length() > 0.0f) {
            PoseModel(std::fmod(_phase, _depositLoop->Length()));
        }
    } else if (_wasActive) {
        _phase = 0.0f;
        PoseModel(0.0f);
    }
    _wasActive = active;
    ApplyLamp(active, goldRush);
    for (Coin& coin : _coins) {
        if (!coin.active) {
            continue;
        }
        coin.age += speed * deltaTime;
        if (coin.age >= _coinDuration) {
            coin.active = false;
            coin.pose->SetActive(false);
            continue;
        }
        engine::Vector3 position;
        engine::Quaternion rotation;
        EvaluateCoinPath(coin.age / _coinDuration, coin.lane, position, rotation);
        coin.pose->GetTransform().SetPositionAndRotation(position, rotation);
    }
}

void DepositMachineVisual::ApplyLamp(bool active, bool goldRush) {
    engine::Renderer* lamp = _activityLamp.Get();
    if (lamp == nullptr) {
        return;
    }
    const engine::Color base = goldRush ? GoldRushLamp : BankingLamp;
    const float intensity =
        active ? 0.6f + 0.8f * (0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * _phase)) : IdleLampIntensity;
    _lampBlock.SetColor("_EmissionColor",
                        engine::Color{base.r * intensity, base.g * intensity, base.b * intensity, intensity});
    lamp->SetPropertyBlock(_lampBlock);
}

void DepositMachineVisual::PoseModel(float seconds) {
    engine::GameObject* model = _model.Get();
    if (model != nullptr && _depositLoop != nullptr) {
        _depositLoop->SampleAnimation(*model, seconds);
    }
}

void DepositMachineVisual::LaunchCoin(int count) {
    const float speed = Speed();
    if (count <= 0 || _sinceCoin < _coinInterval / speed) {
        return;
    }
    MakeCoins();
    const auto free = std::find_if(_coins.begin(), _coins.end(), [](const Coin& coin) { return !coin.active; });
    if (free == _coins.end()) {
        return;
    }
    free->age = 0.0f;
    free->lane = static_cast<float>((_lane % 3) - 1) * CoinLaneSpacing;
    ++_lane;
    free->active = true;
    free->pose->SetActive(true);
    engine::Vector3 position;
    engine::Quaternion rotation;
    EvaluateCoinPath(0.0f, free->lane, position, rotation);
    free->pose->GetTransform().SetPositionAndRotation(position, rotation);
    _sinceCoin = 0.0f;
}

void DepositMachineVisual::MakeCoins() {
    const engine::GameObject* coinTemplate = _gameCoinTemplate.Get();
    if (!_coins.empty() || coinTemplate == nullptr) {
        return;
    }
    const auto* filter = coinTemplate->GetComponent<engine::MeshFilter>();
    const auto* renderer = coinTemplate->GetComponent<engine::MeshRenderer>();
    const engine::Transform& shape = coinTemplate->GetTransform();
    const engine::Vector3 center = filter != nullptr && filter->SharedMesh() != nullptr
                                       ? filter->SharedMesh()->GetBounds().center
                                       : engine::Vec3::Zero;
    _coins.reserve(PathCoinCount);
    for (int i = 0; i < PathCoinCount; ++i) {
        engine::GameObject& coin = GetGameObject().CreateChild("Deposit Coin " + std::to_string(i));
        engine::GameObject& mesh = coin.CreateChild("Original Game Coin Mesh");
        mesh.GetTransform().SetLocalRotation(shape.LocalRotation());
        mesh.GetTransform().SetLocalScale(shape.LocalScale());
        mesh.GetTransform().SetLocalPosition(-(shape.LocalRotation() * (shape.LocalScale() * center)));
        if (filter != nullptr) {
            mesh.AddComponent<engine::MeshFilter>(filter->SharedMesh());
        }
        auto& drawn = mesh.AddComponent<engine::MeshRenderer>();
        if (renderer != nullptr) {
            drawn.SetSharedMaterials(renderer->SharedMaterials());
        }
        drawn.SetShadowCasting(engine::ShadowCastingMode::Off);
        drawn.SetReceiveShadows(false);
        coin.SetActive(false);
        _coins.push_back(Coin{&coin, 0.0f, 0.0f, false});
    }
}

void DepositMachineVisual::EvaluateCoinPath(float fraction, float lane, engine::Vector3& position,
                                            engine::Quaternion& rotation) const {
    const auto point = [this](std::size_t index) {
        const engine::GameObject* object = _path[index].Get();
        return object != nullptr ? object->GetTransform().Position() : engine::Vec3::Zero;
    };
    const engine::Vector3 drop = point(0);
    const engine::Vector3 tray = point(1);
    const engine::Vector3 intake = point(2);
    const engine::Vector3 throat = point(3);
    const engine::Vector3 hidden = point(4);
    const engine::GameObject* model = _model.Get();
    const engine::Vector3 up = model != nullptr ? model->GetTransform().Up() : engine::Vec3::Up;
    const engine::Vector3 right = model != nullptr ? model->GetTransform().Right() : engine::Vec3::Right;
    const float f = engine::Mathf::Clamp01(fraction);
    const engine::Vector3 slide = intake - tray;
    const engine::Vector3 direction =
        engine::Vec3::Magnitude(slide) < 0.00001f ? engine::Vec3::Zero : engine::Vec3::Normalize(slide);
    const engine::Quaternion base = engine::Quat::LookRotation(direction, up);
    rotation = base;
    if (f < 0.25f) {
        const float fall = std::min(1.0f, (4.0f * f) * (4.0f * f));
        position = drop + (tray - drop) * fall;
        rotation = engine::Quat::Slerp(base * engine::Quat::Euler(8.0f, 25.0f, 0.0f), base, 4.0f * f);
    } else if (f < 0.62f) {
        position = tray + slide * engine::Mathf::Clamp01((f - 0.25f) / 0.37f);
    } else if (f < 0.78f) {
        position = intake + (throat - intake) * engine::Mathf::Clamp01((f - 0.62f) / 0.16f);
    } else {
        const float swallow = (f - 0.78f) / 0.22f;
        position = throat + (hidden - throat) * std::min(1.0f, swallow * swallow);
    }
    position += right * lane;
}

void DepositMachineVisual::HideCoins() {
    for (Coin& coin : _coins) {
        coin.active = false;
        coin.pose->SetActive(false);
    }
}

void DepositMachineVisual::OnEnable() {
    if (_progress.Get() != nullptr) {
        Bind(_progress.Get());
    }
}

void DepositMachineVisual::OnDisable() {
    _progressChanged.Reset();
    _coinsTransferred.Reset();
    _phase = 0.0f;
    _wasActive = false;
    PoseModel(0.0f);
    HideCoins();
}

} // namespace velmora
