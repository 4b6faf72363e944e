// What an object's name and links must be for qnhost to write them out, checked alike where a
// project takes them in and where it is published.
#pragma once

#include <QString>

#include "quarnel/extension.h"

// Whether a name can stand as an element id and in a CSS selector without escaping.
bool IsElementName(const QString& name);

// The first link of the object that holds a NUL character, or -1. A NUL ends a path where the
// file is copied and a text where a browser reads it, so such a link would lead elsewhere than
// it shows; qnhost neither publishes nor lists it.
int LinkHoldingNul(IQuarnelExtension& object);
// The error for it: "PROJECT: object V, link 3 holds a NUL character; set it again with set-link".
QString NulLinkMessage(const QString& project, const QString& object, int link);
