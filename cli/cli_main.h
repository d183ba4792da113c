#pragma once

namespace tolma::cli {

int Main(int argc, char** argv);

}  // namespace tolma::cli
