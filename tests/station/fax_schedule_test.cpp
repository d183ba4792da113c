// A station's published schedule as the chart plotters' XML holds it: the
// charts of the chosen station, heard on the first frequency of their group
// or the one chosen, and every malformed entry refused with where it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/station/fax_schedule.h"

namespace tolma {
namespace {

using acquisition::FaxSchedule;
using acquisition::ParseFaxSchedule;
using acquisition::ScheduleError;

// Two stations as their published schedules list them (times, frequencies
// and contents from the stations' public broadcast schedules).
constexpr const char* kSchedules = R"xml(<?xml version="1.0" encoding="utf-8"?>
<OCPNWeatherFaxSchedules>
  <Station Name="Boston NMF" Url="https://example.org/nmf">
    <Frequency khz="4235, 6340.5, 9110">
      <Map Time="0233" Contents="PRELIMINARY SURFACE ANALYSIS" Valid="00" Area="1" Duration="10"/>
      <Map Time="0230" Contents="TEST PATTERN" Duration="3"/>
    </Frequency>
    <Frequency khz="6340.5,9110,12750">
      <Map Time="1405" Contents="BROADCAST SCHEDULE (PART1)" Lpm="120" Ioc="576"/>
    </Frequency>
    <Area Name="1" Description="West Atlantic" lat1="65N" lat2="15N" lon1="95W" lon2="15W"/>
  </Station>
  <Station Name="Pinneberg DDH">
    <Frequency khz="3855,7880,13882.5">
      <Map Time="2350" Contents="SURFACE ANALYSIS" Valid="18" Duration="20" Lpm="120" Ioc="288"/>
    </Frequency>
  </Station>
</OCPNWeatherFaxSchedules>
)xml";

// A false result means no error, and the charts are then in the last argument. The station is
// asked for in lower case and found all the same, while s.station keeps the spelling of the file.
TEST(FaxSchedule, TheChosenStationsChartsInTimeOrderOnTheFirstFrequencyOfTheirGroup) {
  FaxSchedule s;
  ASSERT_FALSE(ParseFaxSchedule(kSchedules, "s.xml", "boston nmf", std::nullopt, s));
  EXPECT_EQ(s.station, "Boston NMF");
  ASSERT_EQ(s.charts.size(), 3u);
  struct Expected {
    int minuteOfDay;
    int duration;
    const char* title;
    const char* area;
    int64_t hz;
    std::optional<int> lpm, ioc;
  };
  // The file lists 0233 before 0230, so this order shows the sorting. Valid="00" adds 00Z to the
  // title, Area="1" is looked up and becomes that Area's description, and a Map without Duration
  // gets 15 minutes. Frequencies go from kHz to Hz, 6340.5 becoming 6340500. Lpm and Ioc stay
  // empty when the Map does not give them, so that a missing value can be told from a stated one.
  const Expected expected[] = {
      {2 * 60 + 30, 3, "TEST PATTERN", "", 4235000, {}, {}},
      {2 * 60 + 33, 10, "PRELIMINARY SURFACE ANALYSIS 00Z", "West Atlantic", 4235000, {}, {}},
      {14 * 60 + 5, 15, "BROADCAST SCHEDULE (PART1)", "", 6340500, 120, 576},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const acquisition::ScheduledChart& c = s.charts[i];
    EXPECT_EQ(c.minuteOfDay, expected[i].minuteOfDay);
    EXPECT_EQ(c.durationMinutes, expected[i].duration);
    EXPECT_EQ(acquisition::ChartTitle(c), expected[i].title);
    EXPECT_EQ(c.area, expected[i].area);
    EXPECT_EQ(c.frequencyHz, expected[i].hz);
    EXPECT_EQ(c.lpm, expected[i].lpm);
    EXPECT_EQ(c.ioc, expected[i].ioc);
  }
}

TEST(FaxSchedule, AChosenFrequencyKeepsTheGroupsThatListIt) {
  FaxSchedule s;
  // The choice is in kHz and the result in Hz. 12750 stands in the second group alone, which has
  // one Map; the chart takes the chosen frequency and not 6340.5, the first of its group.
  ASSERT_FALSE(ParseFaxSchedule(kSchedules, "s.xml", "Boston NMF", 12750, s));
  ASSERT_EQ(s.charts.size(), 1u);
  EXPECT_EQ(s.charts[0].frequencyHz, 12750000);
  // Both groups list 9110, so the charts of both are kept, 2 + 1 = 3. Passing s = {} empties the
  // schedule before the call, so the count owes nothing to the call before.
  ASSERT_FALSE(ParseFaxSchedule(kSchedules, "s.xml", "Boston NMF", 9110, s = {}));
  EXPECT_EQ(s.charts.size(), 3u);
  const auto error = ParseFaxSchedule(kSchedules, "s.xml", "Boston NMF", 5000, s = {});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, ScheduleError::Kind::Choice);
  // The frequencies are listed group by group in file order, so 6340.5 and 9110, which stand in
  // both groups, appear twice.
  EXPECT_EQ(error->text,
            "s.xml: station Boston NMF sends no chart on 5000 kHz; its frequencies: 4235, "
            "6340.5, 9110, 6340.5, 9110, 12750");
}

TEST(FaxSchedule, AnUnknownStationIsTheUsersChoiceAndListsTheStations) {
  FaxSchedule s;
  // The file itself is sound here, so the error is of kind Choice and offers the names that would
  // work; kind File is for a file or an entry that is malformed.
  const auto error = ParseFaxSchedule(kSchedules, "s.xml", "Tokyo", std::nullopt, s);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, ScheduleError::Kind::Choice);
  EXPECT_EQ(error->text, "s.xml has no station 'Tokyo'; its stations: Boston NMF, Pinneberg DDH");
}

TEST(FaxSchedule, MalformedFilesAndEntriesAreRefusedWithWhereTheyAre) {
  const auto station = [](const std::string& inner) {
    return "<OCPNWeatherFaxSchedules><Station Name=\"S\">" + inner +
           "</Station></OCPNWeatherFaxSchedules>";
  };
  const auto map = [&](const std::string& attributes) {
    return station("<Frequency khz=\"3855\"><Map " + attributes + "/></Frequency>");
  };
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"this is no XML", "s.xml: not XML: No document element found on line 1"},
      {"<OCPNWeatherFaxSchedules>\n<Station Name=\"S\">\n<Map>\n</Station>",
       "s.xml: not XML: Start-end tags mismatch on line 4"},
      {"<schedules/>",
       "s.xml: not a weather fax schedule (its root is <schedules>, not "
       "<OCPNWeatherFaxSchedules>)"},
      {station(""), "s.xml: station S: no Map in any Frequency"},
      {station("<Frequency khz=\"3855;7880\"><Map Time=\"0000\" Contents=\"A\"/></Frequency>"),
       "s.xml: station S: Frequency khz=\"3855;7880\" is not a list of frequencies in kHz"},
      {station("<Frequency khz=\"\"/>"),
       "s.xml: station S: Frequency khz=\"\" is not a list of frequencies in kHz"},
      {map("Time=\"2400\" Contents=\"A\""),
       "s.xml: station S: the Map on line 1: Time=\"2400\" is not a UTC time HHMM"},
      {map("Time=\"12:00\" Contents=\"A\""),
       "s.xml: station S: the Map on line 1: Time=\"12:00\" is not a UTC time HHMM"},
      {map("Time=\"930\" Contents=\"A\""),
       "s.xml: station S: the Map on line 1: Time=\"930\" is not a UTC time HHMM"},
      {map("Contents=\"A\""),
       "s.xml: station S: the Map on line 1: Time=\"\" is not a UTC time HHMM"},
      {map("Time=\"0930\""), "s.xml: station S: the Map on line 1: it has no Contents"},
      {map("Time=\"0930\" Contents=\"A\" Duration=\"0\""),
       "s.xml: station S: the Map on line 1: Duration=\"0\" is not a number from 1 to 1440"},
      {map("Time=\"0930\" Contents=\"A\" Lpm=\"fast\""),
       "s.xml: station S: the Map on line 1: Lpm=\"fast\" is not a number from 30 to 480"},
      {map("Time=\"0930\" Contents=\"A\" Ioc=\"5760\""),
       "s.xml: station S: the Map on line 1: Ioc=\"5760\" is not a number from 100 to 1200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FaxSchedule s;
    // The second argument is the name that the messages begin with; the XML itself comes in as the
    // first.
    const auto error = ParseFaxSchedule(c.text, "s.xml", "S", std::nullopt, s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ScheduleError::Kind::File);
    EXPECT_EQ(error->text, c.error);
  }
}

// The Area's corners place the chart: Mercator unless the Area says
// otherwise, with what each projection needs.
TEST(FaxSchedule, AreasWithCornersGiveTheChartsPlaceInTheirProjection) {
  // The Map refers to the Area by its name, 1, and stands before it, so the Area has to be found
  // wherever it is in the Station.
  const auto schedule = [](const std::string& area) {
    return "<OCPNWeatherFaxSchedules><Station Name=\"S\"><Frequency khz=\"3855\">"
           "<Map Time=\"0930\" Contents=\"A\" Area=\"1\"/></Frequency><Area Name=\"1\" " +
           area + "/></Station></OCPNWeatherFaxSchedules>";
  };
  struct Case {
    const char* area;
    std::string projection;  // empty: no place
    double top, left, bottom, right;
  };
  // lat1 and lon1 are the top left corner, lat2 and lon2 the bottom right. West comes out
  // negative, 95W as -95, and degrees may carry a sign or a letter, in either case, with blanks
  // around them. Lambert takes LatA and LatB as its two parallels and puts lat_0 halfway between
  // them: (25 + 45) / 2 = 35. An Area with no corners at all is no error; its chart just has no
  // place.
  const Case cases[] = {
      {R"(Description="West Atlantic" lat1="65N" lat2="15N" lon1="95W" lon2="15W")",
       "+proj=merc +lon_0=0 +datum=WGS84 +units=m +no_defs", 65, -95, 15, -15},
      {R"(lat1=" 65.5 " lat2="-10" lon1="-95.25" lon2="15.5e" Projection="mercator")",
       "+proj=merc +lon_0=0 +datum=WGS84 +units=m +no_defs", 65.5, -95.25, -10, 15.5},
      {R"(lat1="55N" lat2="20N" lon1="75W" lon2="5E" Projection="polar-stereographic" Lon0="30W")",
       "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-30 +datum=WGS84 +units=m +no_defs", 55, -75, 20,
       5},
      {R"(lat1="50N" lat2="20N" lon1="130W" lon2="60W" Projection="lambert" Lon0="-95")"
       R"( LatA="25" LatB="45")",
       "+proj=lcc +lat_1=25 +lat_2=45 +lat_0=35 +lon_0=-95 +datum=WGS84 +units=m +no_defs", 50,
       -130, 20, -60},
      {R"(Description="Baltic")", "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    FaxSchedule s;
    const auto error = ParseFaxSchedule(schedule(c.area), "s.xml", "S", std::nullopt, s);
    ASSERT_FALSE(error) << error->text;
    const auto& area = s.charts.at(0).mapArea;
    ASSERT_EQ(area.has_value(), !c.projection.empty());
    if (!area) continue;
    EXPECT_EQ(area->projection, c.projection);
    // Comparing doubles exactly works because the corners are whole degrees, halves or quarters,
    // which binary holds without rounding.
    EXPECT_EQ(area->topLatitude, c.top);
    EXPECT_EQ(area->leftLongitude, c.left);
    EXPECT_EQ(area->bottomLatitude, c.bottom);
    EXPECT_EQ(area->rightLongitude, c.right);
  }
}

TEST(FaxSchedule, AreasThatPlaceNothingAreRefusedWithWhereTheyAre) {
  struct Case {
    const char* area;
    const char* error;
  };
  // One missing corner value is an error, unlike an Area with none. A sign together with a letter,
  // as in -65N, is refused, and so is an east longitude given as a latitude. 95N is well formed
  // and fails later, when the corners are checked against the projection, so that message names
  // the projection and not lat1.
  const Case cases[] = {
      {R"(lat1="65N" lat2="15N" lon1="95W")", "lon2=\"\" is not a longitude"},
      {R"(lat1="65E" lat2="15N" lon1="95W" lon2="15W")", "lat1=\"65E\" is not a latitude"},
      {R"(lat1="-65N" lat2="15N" lon1="95W" lon2="15W")", "lat1=\"-65N\" is not a latitude"},
      {R"(lat1="95N" lat2="15N" lon1="95W" lon2="15W")",
       "Projection=\"mercator\": a corner is not on the Earth"},
      {R"(lat1="65N" lat2="15N" lon1="95W" lon2="15W" Projection="gnomonic")",
       "Projection=\"gnomonic\": 'gnomonic' is not a projection (mercator, polar-stereographic, "
       "lambert)"},
      {R"(lat1="65N" lat2="15N" lon1="95W" lon2="15W" Projection="lambert" Lon0="-95")",
       "Projection=\"lambert\": lambert needs LAT1,LON1,LAT2,LON2,LON0,LAT_A,LAT_B"},
      {R"(lat1="65N" lat2="15N" lon1="95W" lon2="15W" Projection="polar-stereographic" Lon0="x")",
       "Lon0=\"x\" is not in degrees"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    const std::string text =
        "<OCPNWeatherFaxSchedules><Station Name=\"S\">\n<Frequency khz=\"3855\">"
        "<Map Time=\"0930\" Contents=\"A\"/></Frequency>\n<Area Name=\"1\" " +
        std::string(c.area) + "/></Station></OCPNWeatherFaxSchedules>";
    FaxSchedule s;
    const auto error = ParseFaxSchedule(text, "s.xml", "S", std::nullopt, s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ScheduleError::Kind::File);
    EXPECT_EQ(error->text, std::string("s.xml: station S: the Area on line 3: ") + c.error);
  }
}

TEST(FaxSchedule, AFileThatCannotBeReadSaysWhy) {
  FaxSchedule s;
  const auto missing = acquisition::ReadFaxSchedule("/no/such/schedule.xml", "S", {}, s);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->text, "/no/such/schedule.xml: No such file or directory");
  // On Linux a folder can be opened for reading and fails at the first read, so an error from
  // reading has to be reported as well as one from opening.
  const auto folder = acquisition::ReadFaxSchedule("/tmp", "S", {}, s);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->text, "/tmp: Is a directory");
}

}  // namespace
}  // namespace tolma
