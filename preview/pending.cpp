// Placeholder until the preview is in.
#include "core/quarnel_extension.h"

void CQuarnelExtension::Draw(IDeviceContext*, const RECT*) {}
