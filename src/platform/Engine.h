#pragma once
// Everything game components use of the engine layer. Registration (PW_REGISTER) and JSON come
// from platform/core/Registry.h, which only the sources that register a component include.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
