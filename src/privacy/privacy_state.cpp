/*
 * Reads and writes the display state's hidden flag and signals real changes.
 */
#include "privacy/privacy_state.h"

#include "tree/display_state.h"

namespace brenmoor {

PrivacyState::PrivacyState(DisplayState& display, QObject* parent) : QObject(parent), display_(display) {}

bool PrivacyState::privateHidden() const
{
    return display_.privateHidden;
}

void PrivacyState::setPrivateHidden(bool hidden)
{
    if (display_.privateHidden == hidden)
        return;
    // Set before the signal, so slots already read the new value.
    display_.privateHidden = hidden;
    Q_EMIT privateHiddenChanged(hidden);
}

} // namespace brenmoor
