object TestForm: TTestForm
  object Panel: TPanel
    object Meter: TProgressBar
    end
  end
end
