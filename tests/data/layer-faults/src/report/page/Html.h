#pragma once
#include "report/plan/Chart.h"
