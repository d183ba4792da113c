// The receiver through Hamlib: its dummy rig, rigctld on loopback, a port
// where nothing answers, and a model Hamlib does not know.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/hamlib/hamlib_rig.h"
#include "support/rigctld.h"

namespace tolma {
namespace {

using platform::hamlib::HamlibRig;

// A refused model fails the test here with Create's own error text, but the empty pointer is still
// returned, because gtest's ASSERT macros cannot leave a function that returns a value. Callers
// therefore need their own ASSERT_TRUE before they use the rig.
std::unique_ptr<HamlibRig> Rig(int model, const std::string& port) {
  std::string error;
  auto rig = HamlibRig::Create(model, port, error);
  EXPECT_TRUE(rig) << error;
  return rig;
}

TEST(HamlibRig, TheDummyRigIsTunedAndReadBack) {
  const auto rig = Rig(1, "");
  ASSERT_TRUE(rig);
  EXPECT_EQ(rig->Name(), "Hamlib model 1 (Dummy)");
  // Two different dials, so that an answer stuck at the first setting fails on the second.
  for (const int64_t dial : {int64_t{3853100}, int64_t{13880600}}) {
    const platform::RigAnswer a = rig->TuneUsb(dial);
    EXPECT_EQ(a.dialHz, dial) << a.error;
  }
}

TEST(HamlibRig, RigctldOnLoopbackAndARigThatDoesNotAnswer) {
  if (!test::HaveRigctld()) {
    // Where CI is set, a missing daemon is a failure, so the test cannot quietly drop out there;
    // elsewhere it is skipped.
    if (std::getenv("CI")) FAIL() << "rigctld (libhamlib-utils) is not installed";
    GTEST_SKIP() << "rigctld (libhamlib-utils) is not installed";
  }
  {
    // The block limits the daemon's life to this half. The rig is declared after it and so is
    // destroyed first, while its daemon still exists.
    const test::Rigctld daemon;
    ASSERT_TRUE(daemon.Running());
    const auto rig = Rig(2, daemon.Address());
    ASSERT_TRUE(rig);
    const platform::RigAnswer a = rig->TuneUsb(7878100);
    EXPECT_EQ(a.dialHz, 7878100) << a.error;
  }
  // Nothing listens there now: the answer says so, soon.
  const test::ClosedPort closed;
  const auto rig = Rig(2, closed.Address());
  // Creating a rig succeeds even where nothing listens; the failure is expected from TuneUsb.
  ASSERT_TRUE(rig);
  const auto begun = std::chrono::steady_clock::now();
  const platform::RigAnswer a = rig->TuneUsb(3853100);
  // A failed tuning has no dial and a text that says why.
  EXPECT_FALSE(a.dialHz);
  EXPECT_FALSE(a.error.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20));
}

TEST(HamlibRig, ModelsAndChoicesThatDoNotExist) {
  std::string error;
  EXPECT_FALSE(HamlibRig::Create(999999, "", error));
  EXPECT_EQ(error, "Hamlib has no rig model 999999 (rigctl --list shows them)");
  struct Case {
    const char* text;
    bool ok;
    int model;
    const char* port;
  };
  // Only the first colon separates: "2:localhost:4532" gives model 2 and port "localhost:4532".
  // Zero, a negative number, a word and an empty text are refused.
  const Case cases[] = {{"1", true, 1, ""},
                        {"2:localhost:4532", true, 2, "localhost:4532"},
                        {"3073:/dev/ttyUSB0", true, 3073, "/dev/ttyUSB0"},
                        {"0", false, 0, ""},
                        {"x:1", false, 0, ""},
                        {"", false, 0, ""},
                        {"-2", false, 0, ""}};
  for (const Case& c : cases) {
    int model = 0;
    std::string port;
    EXPECT_EQ(platform::ParseRigChoice(c.text, model, port), c.ok) << c.text;
    // The outputs are not compared after a refusal, so 0 and "" in those rows only fill the table.
    if (!c.ok) continue;
    EXPECT_EQ(model, c.model);
    EXPECT_EQ(port, c.port);
  }
}

}  // namespace
}  // namespace tolma
