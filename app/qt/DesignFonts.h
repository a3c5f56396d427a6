#pragma once

#include <QFont>

#include "form/FormDesign.h"

// The design's fonts as this system can draw them.
QFont DesignFont(const design::Font& designed);
