#pragma once
#include "report/page/Html.h"
