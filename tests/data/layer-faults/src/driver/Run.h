#pragma once
#include "input/table/Route.h"
#include "report/plan/Chart.h"
