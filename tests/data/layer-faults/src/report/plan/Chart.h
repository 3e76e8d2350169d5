#pragma once
#include "report/page/Html.h"
#include "model/Nothing.h"
