/*
 * Formats each event as one text line: sample number, event name, then key=value fields. The
 * stream is borrowed and never closed here.
 */
#include "cli/trace_writer.h"

namespace tolma::cli {
namespace {

// Spells out the promotion to double that a float undergoes in printf's variable arguments.
double D(float v) {
  return static_cast<double>(v);
}

}  // namespace

void TraceWriter::OnPulse(int64_t sample, int syncState, float detector, float peak) {
  // Nine significant digits tell any two different floats apart, so 0.1f appears as 0.100000001.
  // The cast to long long matches %lld wherever int64_t is a plain long.
  std::fprintf(out_, "%lld pulse syncState=%d detector=%.9g peak=%.9g\n",
               static_cast<long long>(sample), syncState, D(detector), D(peak));
}

void TraceWriter::OnMissingPulse(int64_t sample, int syncState) {
  std::fprintf(out_, "%lld missing syncState=%d\n", static_cast<long long>(sample), syncState);
}

void TraceWriter::OnPhasingLine(int64_t sample, int syncState, float level) {
  std::fprintf(out_, "%lld phasing syncState=%d level=%.9g\n", static_cast<long long>(sample),
               syncState, D(level));
}

void TraceWriter::OnLineSync(int64_t sample, float linePosition, int32_t lineFill) {
  std::fprintf(out_, "%lld linesync linePosition=%.9g lineFill=%d\n",
               static_cast<long long>(sample), D(linePosition), lineFill);
}

void TraceWriter::OnLineEnd(int64_t sample, float inputLineCount, float phaseStep,
                            float carrierPhase) {
  std::fprintf(out_, "%lld lineend input=%.9g phaseStep=%.9g carrierPhase=%.9g\n",
               static_cast<long long>(sample), D(inputLineCount), D(phaseStep), D(carrierPhase));
}

}  // namespace tolma::cli
