#include "engine/io/WriteFault.h"

#include "engine/io/PosixFile.h"

#include <atomic>
#include <cerrno>

namespace engine {
namespace {

constexpr int NoFault = -1;

// Read on the save workers' threads as well as the main thread.
std::atomic<int> FaultyStep{NoFault};
std::atomic<int> FaultError{0};

} // namespace

void File::InjectWriteFault(std::optional<WriteStep> step, int error) {
    FaultError.store(error);
    FaultyStep.store(step ? static_cast<int>(*step) : NoFault);
}

bool PosixFile::Faulted(File::WriteStep step) {
    if (FaultyStep.load() != static_cast<int>(step)) {
        return false;
    }
    errno = FaultError.load();
    return true;
}

} // namespace engine
