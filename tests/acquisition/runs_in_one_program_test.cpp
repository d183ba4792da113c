// Several runs in one program: the state that lives on between runs (the FM
// demodulator, the step history and a few sync values) must not reach an AM
// burst decode, and a sequence of runs must give the same pictures in every
// program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/values_text.h"
#include "support/decode_harness.h"
#include "support/test_paths.h"
#include "wave_fixture.h"

namespace tolma {
namespace {

// Each run's saved bitmap and values text are copied out at once, so runs can be compared byte for
// byte after the program has moved on. Decode supplies these snapshots from the two recordings
// that SetUp writes. One test takes the first APT decode of a fresh program as the reference for
// later APT decodes; the other plays fax, APT, fax in two programs and compares them position by
// position.
struct Decoded {
  std::vector<uint8_t> bmp;
  std::string values;
};

config::ParameterSet FaxParameters() {
  config::ParameterSet p;
  p.fmMode = 1;
  p.faxSyncMode = 1;
  p.pixelsPerLine = 1810;
  return p;
}

Decoded Decode(acquisition::Program& program, const std::string& path,
               const config::ParameterSet& parameters) {
  // The whole set is replaced, so the FM settings of a fax run end here when the next caller
  // passes {}.
  program.parameters = parameters;
  test::DecodeFile(program, path);
  // ASSERT_EQ would not compile here, as it needs a function that returns void.
  EXPECT_EQ(program.picture.pictureValid, 1) << path;
  return {test::SavedBitmap(program), acquisition::CalibrationValuesText(program)};
}

class RunsInOneProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto dir = test::TempDir(std::string("acq-") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    apt_ = (dir / "apt.wav").string();
    fax_ = (dir / "fax.wav").string();
    test::WriteBytes(apt_, test::AptRecording(8));
    test::WriteBytes(fax_, test::WefaxRecording(8));
  }
  std::string apt_, fax_;
};

TEST_F(RunsInOneProgram, AptAfterAnyRunDecodesAsInAFreshProgram) {
  test::Harness fresh;
  const Decoded first = Decode(*fresh.program, apt_, {});
  const Decoded again = Decode(*fresh.program, apt_, {});
  EXPECT_EQ(again.bmp, first.bmp);
  EXPECT_EQ(again.values, first.values);

  test::Harness afterFax;
  // The result is dropped: this run is here only for the state it leaves behind.
  Decode(*afterFax.program, fax_, FaxParameters());
  const Decoded apt = Decode(*afterFax.program, apt_, {});
  EXPECT_EQ(apt.bmp, first.bmp);
  EXPECT_EQ(apt.values, first.values);
}

TEST_F(RunsInOneProgram, TheSameSequenceGivesTheSamePicturesInAnotherProgram) {
  auto sequence = [this] {
    test::Harness h;
    std::vector<Decoded> out;
    out.push_back(Decode(*h.program, fax_, FaxParameters()));
    out.push_back(Decode(*h.program, apt_, {}));
    // This fax is compared with the third run of the other program, not with the first fax here,
    // which started from different leftover state.
    out.push_back(Decode(*h.program, fax_, FaxParameters()));
    return out;
  };
  const std::vector<Decoded> a = sequence();
  const std::vector<Decoded> b = sequence();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].bmp, b[i].bmp);
    EXPECT_EQ(a[i].values, b[i].values);
  }
}

}  // namespace
}  // namespace tolma
