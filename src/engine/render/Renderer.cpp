#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _ownedMaterials.assign(_materials.size(), false);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _ownedMaterials.push_back(false);
    } else {
        _materials.front() = std::move(material);
        _ownedMaterials.front() = false;
    }
}

std::shared_ptr<Material> Renderer::GetMaterialInstance(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _materials.size() || !_materials[index]) {
        return nullptr;
    }
    if (!_ownedMaterials[index]) {
        _materials[index] = std::make_shared<Material>(*_materials[index]);
        _materials[index]->SetName(_materials[index]->Name() + " (Instance)");
        _ownedMaterials[index] = true;
    }
    return _materials[index];
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
    RebuildSlotSheets();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (materialIndex < 0) {
        throw std::out_of_range("Material slot indices start at 0.");
    }
    for (auto& [index, slotBlock] : _slotBlocks) {
        if (index == materialIndex) {
            slotBlock = block;
            RebuildSlotSheets();
            return;
        }
    }
    _slotBlocks.emplace_back(materialIndex, block);
    RebuildSlotSheets();
}

void Renderer::ClearPropertyBlocks() {
    _block.Clear();
    _slotBlocks.clear();
    RebuildSlotSheets();
}

void Renderer::RebuildSlotSheets() {
    int slots = 0;
    for (const auto& [index, block] : _slotBlocks) {
        slots = std::max(slots, index + 1);
    }
    _slotSheets.assign(static_cast<std::size_t>(slots), _block.Properties());
    for (const auto& [index, block] : _slotBlocks) {
        _slotSheets[static_cast<std::size_t>(index)].Overlay(block.Properties());
    }
}

const PropertySheet* Renderer::PropertiesFor(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < _slotSheets.size() && !_slotSheets[index].Empty()) {
        return &_slotSheets[index];
    }
    return _block.IsEmpty() ? nullptr : &_block.Properties();
}

void Renderer::AddMeshDraws(DrawList& list, const Mesh& mesh) const {
    const Matrix4x4 objectToWorld = GetTransform().LocalToWorldMatrix();
    const int slots = std::min(mesh.SubMeshCount(), static_cast<int>(_materials.size()));
    for (int i = 0; i < slots; ++i) {
        if (const Material* material = _materials[static_cast<std::size_t>(i)].get()) {
            list.AddMesh(mesh, i, *material, objectToWorld, PropertiesFor(i), _shadowCasting, _receiveShadows);
        }
    }
}

void Renderer::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Renderers(), this);
    _listed = true;
}

void Renderer::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Renderers(), this);
    _listed = false;
}

} // namespace engine
