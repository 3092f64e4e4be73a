#include "engine/EngineScanHost.h"

#include "engine/VtrEngine.h"
#include "platform/Platform.h"

namespace {

class EngineScanHost final : public IScanHost {
public:
    explicit EngineScanHost(CVtrEngine& engine) : e_(engine) {}
    uint32_t Milliseconds() override { return e_.Platform().clock->Milliseconds(); }
    bool Busy() override { return e_.input.busyDepth != 0; }
    void Invalidate(const Rect& r) override { e_.Invalidate(&r); }
    void Flush() override { e_.Flush(0); }
    void ShowPointer(bool visible) override {
        if (e_.Platform().cursor) e_.Platform().cursor->Show(visible);
    }

private:
    CVtrEngine& e_;
};

}  // namespace

std::unique_ptr<IScanHost> MakeEngineScanHost(CVtrEngine& engine) { return std::make_unique<EngineScanHost>(engine); }
