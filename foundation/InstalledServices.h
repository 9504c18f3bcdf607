#pragma once
// The one way a lower layer's services are installed by a higher one: a
// pointer that is never null, holding the installed services or else the
// quiet default the lower layer keeps itself.

// Installs the services (null: the quiet default) and answers the ones
// installed before, null when that was the quiet default.
template <class TServices>
TServices* InstallServices(TServices*& installed, TServices* services, TServices* quiet) {
    TServices* const previous = installed == quiet ? nullptr : installed;
    installed = services ? services : quiet;
    return previous;
}
