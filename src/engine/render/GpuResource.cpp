#include "engine/render/GpuResource.h"

#include "engine/render/NullRenderDevice.h"

namespace engine {
namespace {

struct DeviceSlot {
    std::unique_ptr<RenderDevice> device = std::make_unique<NullRenderDevice>();
};

// Never destroyed: assets held by other statics are released at exit in no fixed order and must still find a
// device to tell.
DeviceSlot& Slot() {
    static DeviceSlot* slot = new DeviceSlot();
    return *slot;
}

} // namespace

std::uint64_t NewGpuId() {
    static std::uint64_t next = 0;
    return ++next;
}

void ForgetGpuResource(std::uint64_t gpuId) {
    DeviceSlot& slot = Slot();
    if (slot.device) {
        slot.device->Forget(gpuId);
    }
}

RenderDevice& ActiveDevice() {
    return *Slot().device;
}

void SetActiveDevice(std::unique_ptr<RenderDevice> device) {
    DeviceSlot& slot = Slot();
    slot.device.reset();
    slot.device = device ? std::move(device) : std::make_unique<NullRenderDevice>();
}

} // namespace engine
