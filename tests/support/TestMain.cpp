// The tests' main: GoogleTest with each case in a fresh engine context.
#include "tests/support/CaseIsolation.h"

#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace TestSupport {
namespace {

std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

class CaseIsolationListener : public testing::EmptyTestEventListener {
    // A case's fixture is made after its start and gone before its end, so the context spans it.
    void OnTestStart(const testing::TestInfo&) override {
        context_ = std::make_unique<Engine::EngineContext>();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        for (auto reset : Resets())
            reset();
        context_.reset();
    }

    std::unique_ptr<Engine::EngineContext> context_;
};

} // namespace

void AfterEveryCase(void (*reset)()) { Resets().push_back(reset); }

} // namespace TestSupport

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TestSupport::CaseIsolationListener);
    return RUN_ALL_TESTS();
}
