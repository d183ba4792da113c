/*
 * Compares the SGP4 propagator with the reference program's listed positions and velocities.
 * ReadCases joins the element sets and the listing by satellite number; each set is then parsed,
 * designed into a model and propagated to the listed minutes. Sets for which no model is designed
 * are passed over, and a separate test checks that such a refusal gives its reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geo/sgp4.h"

namespace tolma::geo {
namespace {

// The published verification sets and the reference program's output for
// them, as Debian's python3-sgp4 installs them.
const std::filesystem::path kVectors = "/usr/lib/python3/dist-packages/sgp4";

struct ListedState {
  // Counted from the set's epoch, as PropagateSgp4 takes it.
  double minutes;
  Vector3 position, velocity;
};

struct VerificationCase {
  std::string line1, line2;
  double stop = 0, step = 0;  // the times the set asks for, after column 69
  std::vector<ListedState> listed;
};

// Needs both files in their published form: a second element line shorter than 69 characters makes
// substr throw, and so does a satellite number that stol cannot read.
std::map<long, VerificationCase> ReadCases() {
  std::map<long, VerificationCase> cases;
  std::ifstream tle(kVectors / "SGP4-VER.TLE");
  std::string line;
  while (std::getline(tle, line)) {
    if (!line.starts_with("1 ")) continue;
    VerificationCase c;
    c.line1 = line;
    std::getline(tle, c.line2);
    std::istringstream times(c.line2.substr(69));
    double start = 0;
    // The start is read only to reach the two values after it.
    times >> start >> c.stop >> c.step;
    cases[std::stol(line.substr(2, 5))] = c;
  }
  std::ifstream out(kVectors / "tcppver.out");
  // Points into the map, whose entries stay in place when others are added. It is null until the
  // first header, so rows before one are dropped.
  VerificationCase* current = nullptr;
  while (std::getline(out, line)) {
    std::istringstream fields(line);
    if (line.find("xx") != std::string::npos) {
      long number = 0;
      fields >> number;
      current = &cases[number];
      continue;
    }
    // Only the first seven numbers of a row are used: the minute, the position and the velocity.
    // The rest is left unread.
    ListedState s{};
    if (current == nullptr || !(fields >> s.minutes)) continue;
    for (double& v : s.position) fields >> v;
    for (double& v : s.velocity) fields >> v;
    current->listed.push_back(s);
  }
  return cases;
}

double Distance(const Vector3& a, const Vector3& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

TEST(Sgp4Verification, EveryNearEarthCaseWithinAMetreAndAMillimetreASecond) {
  if (!std::filesystem::exists(kVectors / "tcppver.out")) {
    // Under CI missing vectors are a failure, since a skip would hide that nothing was compared.
    // Elsewhere the test is skipped.
    if (UnderCi()) FAIL() << "python3-sgp4's verification vectors are missing under " << kVectors;
    GTEST_SKIP() << "install python3-sgp4 (tools/install-deps) for the verification vectors in "
                 << kVectors;
  }
  int nearEarth = 0;
  double worstPosition = 0, worstVelocity = 0;
  for (const auto& [number, c] : ReadCases()) {
    SCOPED_TRACE("satellite " + std::to_string(number));
    const auto elements = ParseElements("", c.line1, c.line2, ChecksumRule::Ignore);
    ASSERT_TRUE(elements.elements) << elements.error;
    const auto design = DesignSgp4(*elements.elements);
    if (!design.model) continue;  // deep space, refused
    // The check after the loop reads the last listed state, which an empty listing would not have.
    ASSERT_FALSE(c.listed.empty());
    ++nearEarth;
    for (const ListedState& s : c.listed) {
      SCOPED_TRACE("minute " + std::to_string(s.minutes));
      const Propagation p = PropagateSgp4(*design.model, s.minutes);
      ASSERT_EQ(p.error, PropagationError::None);
      EXPECT_LT(Distance(p.state.position, s.position), 1e-3);  // km
      worstPosition = std::max(worstPosition, Distance(p.state.position, s.position));
      worstVelocity = std::max(worstVelocity, Distance(p.state.velocity, s.velocity));
      EXPECT_LT(Distance(p.state.velocity, s.velocity), 1e-6);  // km/s
    }
    // Where the listing stops before the asked end, the orbit has decayed
    // or left the model there: the propagator must say so, not go on.
    const double next = c.listed.back().minutes + c.step;
    // With a stop of 1440, a step of 120 and a last row at 960, minute 1080 was asked for but not
    // listed, so propagating to it must fail. A listing that reaches 1440 gives 1560, past the
    // stop, and nothing is checked.
    if (c.listed.size() > 1 && next <= c.stop) {
      EXPECT_NE(PropagateSgp4(*design.model, next).error, PropagationError::None);
    }
  }
  // Since refused sets are skipped silently, this count is what notices a near-Earth set refused
  // by mistake.
  EXPECT_EQ(nearEarth, 9);
  std::printf("worst: %.3g m, %.3g mm/s\n", worstPosition * 1e3, worstVelocity * 1e6);
}

TEST(Sgp4Verification, DeepSpaceSetsAreRefusedWithAReason) {
  // Molniya 2-14, a 12-hour orbit.
  const auto elements = ParseElements(
      "MOLNIYA 2-14", "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813",
      "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656");
  ASSERT_TRUE(elements.elements) << elements.error;
  // About 2.005 revolutions a day is a period near 718 minutes, far beyond the 225 at which SGP4
  // counts an orbit as deep space. Parsing must succeed, so that the refusal comes from the design
  // step.
  const auto design = DesignSgp4(*elements.elements);
  EXPECT_FALSE(design.model);
  EXPECT_NE(design.error.find("deep-space"), std::string::npos);
}

}  // namespace
}  // namespace tolma::geo
