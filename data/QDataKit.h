#pragma once

// Everything a value class, model or proxy of the data model builds on.

#include "QDataConversions.h"
#include "QDataDisplay.h"
#include "QMarkerFilterProxyModel.h"
#include "QSharedListModel.h"
#include "QValueField.h"
