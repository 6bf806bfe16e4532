// The progress window every exchange run shows: "Processing Records", an empty user string
// and "0% Completed" until the process manager gives its first percentage.
#pragma once

namespace jurnal {

class ProgressWindow;

ProgressWindow* newExchangeProgressWindow();

}  // namespace jurnal
