#pragma once

#include "support/test_host_process.h"

namespace raz::test {

// A fixture whose test suite shares one raz-testhost (the demo host with quick
// sign-ons), started before the suite's first test and ended after its last.
template <class Fixture>
class SuiteTestHost : public Fixture {
protected:
    static void SetUpTestSuite()
    {
        s_host = new TestHostProcess(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), TestHostProcess::Options::quickSignOn());
    }
    static void TearDownTestSuite()
    {
        delete s_host;
        s_host = nullptr;
    }

    static inline TestHostProcess* s_host = nullptr;
};

} // namespace raz::test
