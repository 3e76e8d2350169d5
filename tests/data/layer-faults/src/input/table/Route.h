#pragma once
#include "driver/Run.h"
#include "input/Cards.h"
