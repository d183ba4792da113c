#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless_window.h"
#include "support/test_paths.h"
#include "ui/main_window.h"

namespace tolma::ui {

// A main window started in a folder of its own with a tolma.dat.
class UiFixture : public ::testing::Test {
 protected:
  void StartIn(const std::string& folder, const std::string& configuration) {
    // One folder per test: ctest runs the tests of a fixture side by side.
    dir_ = test::TempDir(folder + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream(dir_ / "tolma.dat", std::ios::binary) << configuration;
    window_ = std::make_unique<platform::headless::HeadlessWindow>();
    main_ = std::make_unique<MainWindow>(*window_);
    ASSERT_TRUE(main_->OnCreate());
  }
  void TearDown() override {
    main_.reset();
    window_.reset();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
  }

  static std::string Configuration(const std::string& firstLine = "1 1 1 1 0") {
    return firstLine + "\r\nTolma test\r\n1 1024 0 1.0\r\n1.0 0 0 1.0 1.0 1.0 0 0\r\n";
  }

  acquisition::Program& program() { return *main_->program(); }

  // How many pixels of the painted view have this colour.
  int PixelsOf(platform::Rgb colour) const {
    int n = 0;
    for (int y = 0; y < window_->canvas.height(); ++y) {
      for (int x = 0; x < window_->canvas.width(); ++x) n += window_->canvas.At(x, y) == colour;
    }
    return n;
  }

  std::filesystem::path dir_;
  std::filesystem::path previous_;
  std::unique_ptr<platform::headless::HeadlessWindow> window_;
  std::unique_ptr<MainWindow> main_;
};

}  // namespace tolma::ui
