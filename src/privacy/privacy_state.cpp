#include "privacy/privacy_state.h"

namespace brenmoor {

void PrivacyState::setPrivateHidden(bool hidden)
{
    if (privateHidden_ == hidden)
        return;
    privateHidden_ = hidden;
    Q_EMIT privateHiddenChanged(hidden);
}

} // namespace brenmoor
